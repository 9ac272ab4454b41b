// CDisplayCtrl: texts taken from a picture kept of them (keptTextGroups).
#include "display/control/CDisplayCtrl.h"

#include "display/document/CDisplayGroup.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/window/SystemInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Ink beyond the box a text was measured in: antialiasing, overhangs.
constexpr double kInkMargin = 4.0;

} // namespace

// Copies the texts from the picture onto the target and lists them in leftOut, which DrawView then
// hands to DrawDocument. It has to run after the background fill and before the document is drawn,
// because the copied boxes are opaque. Every early return leaves leftOut empty.
void CDisplayCtrl::TakeKeptTexts(CDC* target, const RECT& client, const ViewMapping& view) {
    leftOut.clear();
    if (keptTextGroups.empty() || !(document.requestedWindow == keptTextsWindow) ||
        !document.enabled || document.essentialOnly != 0) {
        return;
    }
    std::vector<const DisplayText*> texts;
    std::vector<KeptText> kept;
    for (const int id : keptTextGroups) {
        CDisplayGroup* group = document.FindGroup(id);
        if (group == nullptr) {
            continue;
        }
        // One transformed group gives up the whole picture: the drawing and the corner boxes below
        // apply no group transform.
        if (!group->transform.IsIdentity()) {
            return;
        }
        for (DisplaySegment* s = group->firstSegment.get(); s != nullptr; s = s->next.get()) {
            for (DisplayText* t = s->firstText.get(); s->IsVisible() && t; t = t->next.get()) {
                if (t->IsVisible()) {
                    texts.push_back(t);
                    // These values are compared with pictured, so a change to one of them has the
                    // picture drawn anew.
                    kept.push_back(KeptText{t->text, t->faceName, t->x, t->y, t->height, t->color,
                                            t->angle, t->hAlign, t->vAlign, t->bold, t->italic});
                }
            }
        }
    }
    if (texts.empty()) {
        return;
    }
    CDC canvas;
    if (!canvas.CreateCompatibleDC(target)) {
        return;
    }
    if (!keptPicture) {
        keptPicture = std::make_unique<CBitmap>();
    }
    BITMAP size{};
    const bool fits = keptPicture->GetSafeHandle() != nullptr &&
                      keptPicture->GetBitmap(&size) != 0 && size.bmWidth == client.right &&
                      size.bmHeight == client.bottom;
    if (!fits) {
        // A new bitmap holds no texts yet. As kept is not empty here, clearing pictured makes the
        // comparison below fail and forces a drawing, also in a later call if creation fails now.
        pictured.clear();
        keptPicture->DeleteObject();
        if (!keptPicture->CreateCompatibleBitmap(target, client.right, client.bottom)) {
            return;
        }
    }
    CBitmap* previous = canvas.SelectObject(keptPicture.get());
    if (kept != pictured || !(view == picturedView)) {
        // The same colour as DrawView's background, since the copies bring it along around the
        // ink.
        canvas.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        const DrawPass pass{view, {}};
        for (const DisplayText* text : texts) {
            Draw(*text, &canvas, document, pass, CTransform2D{});
        }
        pictured = kept;
        picturedView = view;
    }
    for (const DisplayText* text : texts) {
        // The corners of the box the text was measured in (when its group was ended).
        double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
        // All four corners are needed because a turned text's box is not level on the device. With
        // left 10.3 and right 50.2 the copy runs from floor(6.3) = 6 to ceil(54.2) = 55, 49 pixels
        // wide.
        for (int i = 0; i < 4; ++i) {
            double x = text->cornerX[i];
            double y = text->cornerY[i];
            view.WorldToDevice(&x, &y);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        const double x0 = std::max(0.0, std::floor(left - kInkMargin));
        const double y0 = std::max(0.0, std::floor(top - kInkMargin));
        const double x1 = std::min<double>(client.right, std::ceil(right + kInkMargin));
        const double y1 = std::min<double>(client.bottom, std::ceil(bottom + kInkMargin));
        if (x1 > x0 && y1 > y0) {
            const int x = static_cast<int>(x0);
            const int y = static_cast<int>(y0);
            // The canvas holds all the kept texts, so where two boxes overlap, the later copy
            // brings the neighbour's ink along instead of wiping it.
            target->BitBlt(x, y, static_cast<int>(x1) - x, static_cast<int>(y1) - y, &canvas, x, y,
                           SRCCOPY);
        }
        // Also for a text whose box misses the client area, as there is nothing of it to show.
        leftOut.push_back(text);
    }
    // The bitmap outlives this canvas and can be selected into only one DC at a time, so it is
    // released for the next call.
    canvas.SelectObject(previous);
}
