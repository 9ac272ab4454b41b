// Inside the accessibility module: the ATK objects of the windows, made on demand and kept
// while their window lives, and the application's root object.
#pragma once

#include "platform/access/AccessModule.h"

#include <atk/atk.h>

// The program's functions; set once when the module starts.
const AccessHost& Host();
void SetHost(const AccessHost* host);

// The root (role application, named after the program; its children the top-level windows).
AtkObject* RootObject();
// The object of a live window, made when first asked for (null for a stale handle); the
// module keeps the reference. Known: only if made already.
AtkObject* ObjectOf(HWND hwnd);
AtkObject* KnownObjectOf(HWND hwnd);
// The window is going: its object turns defunct and is released.
void ForgetObject(HWND hwnd);
void ForgetAllObjects();

// An action asked for over AT-SPI runs after the D-Bus dispatch that asked (a click may open
// a modal box, whose loop must not run inside that dispatch).
void RunDeferredActions();
