#include "DocTestHelpers.h"

#include <gtest/gtest.h>

TEST(Document, StartsWithTheDocumentedState) {
    const CDisplayDoc doc;
    EXPECT_EQ(doc.essentialOnly, 0);
    EXPECT_EQ(doc.currentColor, 0);
    EXPECT_EQ(doc.currentLineStyle, 0);
    EXPECT_EQ(doc.currentWidthIndex, 0);
    EXPECT_EQ(doc.selectedPenColor, 255);
    EXPECT_EQ(doc.selectedPenStyle, 255);
    EXPECT_EQ(doc.selectedPenWidth, 255);
    EXPECT_EQ(doc.currentGroup, nullptr);
    for (const GroupList& layer : doc.layers) {
        EXPECT_TRUE(layer.empty());
    }
    EXPECT_TRUE(doc.enabled);
    EXPECT_EQ(doc.mouseMode, 0);
    EXPECT_EQ(doc.currentLayer, 8);
    EXPECT_EQ(doc.printScaleMode, 0);
    EXPECT_EQ(doc.printScale, 1);
    EXPECT_EQ(doc.printScaleIndex, 0);
    EXPECT_EQ(doc.printScaleUsed, 0);
    EXPECT_EQ(doc.printPenWidth, 1);
    EXPECT_EQ(doc.limits, (RectD{0, 0, 0, 0}));
    EXPECT_EQ(doc.fittedLimits, (RectD{0, 0, 0, 0}));
    EXPECT_EQ(doc.requestedWindow, (RectD{0, 0, 100, 100}));
    EXPECT_EQ(doc.visibleWindow, (RectD{0, 0, 100, 100}));
    EXPECT_EQ(doc.deviceRect, (RectD{0, 0, 100, 100}));
    EXPECT_EQ(doc.savedDeviceRect, (RectD{0, 0, 0, 0}));
    EXPECT_EQ(doc.viewMargin, 0.0);
    EXPECT_EQ(doc.markerBitmap.GetSafeHandle(), nullptr);
    EXPECT_EQ(doc.polygonItem, nullptr);
    EXPECT_TRUE(doc.polygonX.empty());
    EXPECT_TRUE(doc.polygonY.empty());
}

TEST(Document, SetColorAffectsOnlyLaterItems) {
    CDisplayDoc doc;
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 1, 1, 1);
    doc.SetColor(5);
    doc.AddLine(0, 0, 2, 2, 1);
    doc.AddCircle(0, 0, 1, 1);
    doc.EndGroup();
    const auto items = ItemsOf(doc.FindGroup(1));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->color, 0);
    EXPECT_EQ(items[1]->color, 5);
    EXPECT_EQ(items[2]->color, 5);
}

TEST(Document, SetColorKeepsTheLowEightBits) {
    CDisplayDoc doc;
    doc.SetColor(0x10E);
    EXPECT_EQ(doc.currentColor, 14);
    doc.SetColor(-1);
    EXPECT_EQ(doc.currentColor, 255);
}

TEST(Document, RecordsTakeStyleAndWidthLevelOfTheirMoment) {
    CDisplayDoc doc;
    doc.currentLineStyle = 2;
    doc.currentWidthIndex = 1;
    doc.BeginGroup(1);
    doc.AddLine(0, 0, 1, 0, 1);
    doc.currentLineStyle = 3;
    doc.AddCircle(0, 0, 1, 1);
    const auto items = ItemsOf(doc.FindGroup(1));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->lineStyle, 2);
    EXPECT_EQ(items[0]->widthIndex, 1);
    EXPECT_EQ(items[1]->lineStyle, 3);
}
