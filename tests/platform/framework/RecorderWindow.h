// Test support: a window class whose procedure records every message it gets, so a test can
// see what a subclassing CWnd passes on to the previous procedure and what it keeps.
#pragma once

#include "platform/window/WindowTypes.h"

#include <vector>

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The recorder answers this message with kRecorderAnswer, so a test sees the result of the
// previous procedure come back through the framework.
inline constexpr UINT kRecorderQuestion = WM_USER + 100;
inline constexpr LRESULT kRecorderAnswer = 4711;

inline constexpr char kRecorderClass[] = "FrameworkTestRecorder";

// Registers the class (once) and clears the log.
void ResetRecorder();
std::vector<RecordedMessage>& RecorderLog();
// How many times the recorder got `message`.
int RecorderCount(UINT message);
// How many times the recorder of window `hwnd` got `message`.
int RecorderCountFor(HWND hwnd, UINT message);
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

#include <gtest/gtest.h>

// Starts and ends every test with an empty window system and an empty recorder log.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // A visible top-level recorder window, or a child of `parent` with control id `id`.
    static HWND MakeRecorder(HWND parent = nullptr, int id = 0, int width = 200, int height = 100);
};
