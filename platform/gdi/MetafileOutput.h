// The metafile output behind a DC made by CreateMetaFileA: it writes each call as a standard
// metafile record (see MetaFile.h for what and how). State calls arrive through OnCall,
// drawing calls through the output's primitives. Internal to platform/gdi.
#pragma once

#include "platform/gdi/DeviceOutput.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class MetafileOutput : public DeviceOutput {
public:
    explicit MetafileOutput(const char* path);
    ~MetafileOutput() override;
    MetafileOutput(const MetafileOutput&) = delete;
    MetafileOutput& operator=(const MetafileOutput&) = delete;

    DeviceCaps Caps(const DcData& dc) const override;
    void OnCall(DcData& dc, const DcCall& call) override;
    void Polyline(DcData& dc, const POINT* points, int count) override;
    void LineTo(DcData& dc, POINT to) override;
    void PolyPolygon(DcData& dc, const POINT* points, const int* counts, int polygons) override;
    void Rectangle(DcData& dc, RECT box) override;
    void Ellipse(DcData& dc, RECT box) override;
    void FillRect(DcData& dc, RECT rect, COLORREF color) override;
    void DrawFocusRect(DcData& dc, RECT rect) override;
    void TextOut(DcData& dc, int x, int y, std::string_view utf8) override;
    COLORREF GetPixel(DcData& dc, int x, int y) override;
    COLORREF SetPixel(DcData& dc, int x, int y, COLORREF color) override;
    BOOL BitBlt(DcData& dest, int x, int y, int width, int height, DcData* source, int sourceX,
                int sourceY, DWORD rop) override;
    BOOL TransparentBlt(DcData& dest, int x, int y, SIZE size, const PixelSurface& picture,
                        RECT from, COLORREF key) override;

    // The object was deleted: its slot gets a delete record and becomes free.
    void Forget(HGDIOBJ object);
    // Header, records and end record.
    std::vector<std::uint8_t> Bytes() const;
    const std::string& Path() const { return path; }
    // The reader's brush made the DC's own again, before the end record.
    void EndRecording(const DcData& dc);
    // The logical box of all that was drawn (lines widened by half their pen); false while
    // nothing was.
    bool DrawnBounds(RECT* bounds) const;

private:
    // One record under construction: 16-bit words after the size and function fields.
    struct Record {
        std::vector<std::uint16_t> words;
        void Word(long long value);
        void Long(std::uint32_t value);
        void Bytes(const std::uint8_t* data, std::size_t size); // padded to whole words
    };
    void Emit(std::uint16_t function, const Record& record);
    void Emit(std::uint16_t function, std::initializer_list<long long> words);
    // The slot of an object, created in the table at its first use; -1 when it cannot be.
    int SlotOf(HGDIOBJ object);
    // The lowest free slot of the table, now held by `holder`; -1 when the table is full.
    int ClaimSlot(HGDIOBJ holder);
    void MoveRecorded(POINT at);
    // The block `from` of pixels at logical (x, y), `size` large.
    void Blit(int x, int y, SIZE size, const PixelSurface& pixels, RECT from, DWORD rop);
    void Extend(long long left, long long top, long long right, long long bottom);
    // The points' box, widened by half the DC's pen when it draws.
    void ExtendStroked(const DcData& dc, const POINT* points, int count);
    // One run of a Polyline call inside the 16-bit box, as records that every reader draws
    // as that line (see MetaFile.cpp).
    void RecordRun(const DcData& dc, const std::vector<POINT>& run);
    // The reader's brush becomes the null brush; false when the table has no room for it.
    bool SelectHollowBrush(const DcData& dc);
    // The DC's own brush again in the reader, where SelectHollowBrush replaced it.
    void RestoreBrush(const DcData& dc);

    std::string path;
    std::vector<std::uint16_t> records;
    std::uint32_t largestRecord = 3; // the end record
    std::vector<HGDIOBJ> slots;      // null: free
    std::unordered_map<HGDIOBJ, int> slotOf;
    // The position a reader's LineTo starts from, when it equals the DC's; a line cut at the
    // 16-bit box leaves the reader elsewhere.
    bool positionKnown = true;
    POINT position;
    // The reader has the null brush selected in place of the DC's own since a closed
    // polyline; records that fill put the DC's brush back first.
    bool hollowBrush = false;
    bool drawnAny = false;
    long long drawnLeft = 0, drawnTop = 0, drawnRight = 0, drawnBottom = 0;
};

// Every live metafile output hears of every deleted object.
void ForgetInMetafiles(HGDIOBJ object);
