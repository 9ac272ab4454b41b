// Names for the numbers that the document's calls take: palette colours (SetColor), line
// styles (SetLineStyle), width levels (SetWidthLevel), marker styles (AddMarker) and text
// alignments (AddText). Plain enums with the documented values, so that a name and its
// number mean the same to every call, and calls written with numbers keep compiling.
#pragma once

// The 16 colours of the palette (PenTable.h: PaletteColor gives the RGB value). Index 1 is
// black a second time. Lines of a disabled control are drawn in ColorGrey. 12 to 14 draw
// three pixels wider than the others; a filled polygon set recorded under ColorThickWhite
// (also named ColorNoOutline) gets no outline.
enum DisplayColor : int {
    ColorBlack = 0,       // 0, 0, 0
    ColorBlack2 = 1,      // 0, 0, 0
    ColorDarkRed = 2,     // 128, 0, 0
    ColorBlue = 3,        // 0, 0, 255
    ColorPurple = 4,      // 128, 0, 128
    ColorGreen = 5,       // 0, 255, 0
    ColorGrey = 6,        // 128, 128, 128
    ColorYellow = 7,      // 255, 255, 0
    ColorRed = 8,         // 255, 0, 0
    ColorMagenta = 9,     // 255, 0, 255
    ColorCyan = 10,       // 0, 255, 255
    ColorSilver = 11,     // 192, 192, 192
    ColorThickBlue = 12,  // 0, 0, 255, 3 pixels wider
    ColorThickGreen = 13, // 0, 255, 0, 3 pixels wider
    ColorThickWhite = 14, // 255, 255, 255, 3 pixels wider
    ColorLightGrey = 15,  // 220, 220, 220
    ColorNoOutline = ColorThickWhite,
};

// Line styles: the pen styles PS_SOLID, PS_DASH, PS_DOT and PS_DASHDOT.
enum DisplayLineStyle : int {
    LineSolid = 0,
    LineDash = 1,
    LineDot = 2,
    LineDashDot = 3,
};

// Pen width levels: for the base width B (0 on the screen, 3 when printing) level w draws
// B + 2 w device pixels wide.
enum DisplayWidthLevel : int {
    WidthThin = 0,
    WidthMedium = 1,
    WidthThick = 2,
};

// Marker symbols, of a fixed pixel size whatever the zoom. Any other style draws a plus too.
enum DisplayMarkerStyle : int {
    MarkerBitmap = 0, // the document's markerBitmap
    MarkerDot = 1,
    MarkerPlus = 2,
    MarkerSquare = 3,
    MarkerCross = 4,
    MarkerArrowX = 5, // a ring with an arrow along +x
    MarkerArrowY = 6, // a ring with an arrow along +y
};

// Where a text's anchor lies on its box: horizontally and vertically.
enum DisplayTextHAlign : int {
    TextLeft = 0,
    TextRight = 2,
    TextCentre = 6,
};
enum DisplayTextVAlign : int {
    TextTop = 0,
    TextMiddle = 6,
    TextBottom = 8,
};
