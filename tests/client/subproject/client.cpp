/*
 * Constructs a CDisplayDoc, then exits with the status ClientGdi returns.
 */
#include "display/document/CDisplayDoc.h"

int ClientGdi();

int main() {
    CDisplayDoc doc;
    return ClientGdi();
}
