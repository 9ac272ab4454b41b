// Thrown by the throwing constructors of the drawing objects (CPen, CBrush, CFont, CBitmap)
// when the object cannot be created: an invalid style, a negative width, an absurd size.
#pragma once

#include <stdexcept>
#include <string>

class CResourceException : public std::runtime_error {
public:
    explicit CResourceException(const std::string& what) : std::runtime_error(what) {}
};
