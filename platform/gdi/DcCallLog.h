// An ordered log of the calls made on a DC, for tests of call order.
//
// Switched on per DC (SetDcCallLog / CDC::SetCallLog); every call on that DC, through CDC or
// through the HDC functions, appends one entry before it takes effect. op is the call's name
// ("MoveTo", "SelectObject", ...), args its integer arguments in order, object the handle it
// was given (SelectObject, SelectClipRgn, BitBlt's source DC), text its string (TextOut).
#pragma once

#include "platform/gdi/GdiTypes.h"

#include <string>
#include <vector>

struct DcCall {
    std::string op;
    std::vector<long long> args;
    HGDIOBJ object = nullptr;
    std::string text;
    std::string objectText; // the object's description at the time of the call
};

// "pen 0 1 0000ff" etc. as below; the handle table's view now.
std::string DescribeGdiObject(HGDIOBJ object);

// "MoveTo 10 20"; a handle shows as its description ("SelectObject pen 0 1 0000ff": style,
// width, colour as BBGGRR hex; "brush 00ff00"; "font -15 Arial"; "bitmap 8x8"; "region 0 0 5
// 5"; "null"; "stale" once deleted), text in quotes.
std::string FormatDcCall(const DcCall& call);
std::vector<std::string> FormatDcCalls(const std::vector<DcCall>& calls);

// Turns the log of dc on (into log, which must outlive the use) or off (null).
void SetDcCallLog(HDC dc, std::vector<DcCall>* log);
