#!/usr/bin/python3
"""Measures the motor's picture as other programs give it; run by check-metafile-readers.sh.

  metafile-measure.py libreoffice WMF PDF
      Opens WMF in LibreOffice Draw as a user does (File > Open), says how large Draw made the
      picture on its page (Draw shrinks a picture larger than the page's area within its
      margins to fit) and how large the picture is by itself, gives it that size with the
      user's command Original Size, puts it on a page with 10 mm around it and exports that
      page as PDF. Needs python3-uno, hence Debian's own python3 above.
  metafile-measure.py svg-at-size SVG WMF OUT
      libwmf's SVG has pixels of no stated size: OUT is the SVG drawn at the size of the WMF's
      placeable header instead, so that it can be measured in millimetres.
  metafile-measure.py compare REFERENCE.pdf NAME=PDF ...
      Measures the stator (the outermost black circle: its diameter across and down, between
      the middles of its line, and its line's width) on the first page of each PDF, prints
      each against the reference, and exits with 1 when one differs by more than 1 %.
"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

MM_PER_INCH = 25.4
COARSE_DPI = 100  # finds the stator's box: a whole A4 page is a million pixels
FINE_DPI = 2400  # a 0.127 mm line is 12 pixels wide
TOLERANCE = 0.01


def fail(message):
    print(f"metafile-measure: {message}", file=sys.stderr)
    sys.exit(2)


# --- Measuring a page -------------------------------------------------------------------------


def render(pdf, dpi, box=None):
    """The first page (or the box x, y, w, h of it, in pixels at dpi) as width, height, RGB.
    The box is drawn by cairo: poppler's own renderer rounds a line's width to whole pixels."""
    options = ["-r", str(dpi), "-f", "1", "-l", "1", "-singlefile"]
    if box:
        for flag, value in zip(("-x", "-y", "-W", "-H"), box):
            options += [flag, str(value)]
        command = ["sh", "-c", 'pdftocairo -png "$@" - | convert png:- ppm:-', "sh"]
    else:
        command = ["pdftoppm"]
    result = subprocess.run(command + options + [pdf], capture_output=True, check=False)
    if result.returncode != 0 or not result.stdout.startswith(b"P6"):
        fail(f"cannot draw {pdf}: {result.stderr.decode(errors='replace').strip()}")
    # P6, width, height, 255, each followed by one white-space byte, then the pixels.
    fields, pos = [], 2
    data = result.stdout
    while len(fields) < 3:
        while data[pos : pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    width, height = fields[0], fields[1]
    return width, height, data[pos + 1 : pos + 1 + 3 * width * height]


def blackness(r, g, b):
    """How much of a pixel a black line covers, 0 ... 1; coloured ink (the force lines, the
    energised teeth) counts as none."""
    dark = (765 - r - g - b) / 765
    # Grey is black seen through anti-aliasing; a faint coloured line is pale but not grey.
    if max(r, g, b) - min(r, g, b) > 8 + 64 * dark:
        return 0.0
    return dark


def black_box(pdf):
    """The box of the black ink on the page, in pixels at COARSE_DPI, or None."""
    width, height, rgb = render(pdf, COARSE_DPI)
    left, top, right, bottom = width, height, -1, -1
    for y in range(height):
        row = rgb[3 * width * y : 3 * width * (y + 1)]
        if row.count(255) == len(row):
            continue
        for x in range(width):
            if blackness(*row[3 * x : 3 * x + 3]) > 0.1:
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
    return None if right < 0 else (left, top, right, bottom)


def line_across(pdf, centre, vertical):
    """Where the middle of a black line crosses a short stretch at right angles to it, and how
    wide the line is, both in millimetres, from a fine drawing of 3 x 0.6 mm around centre
    (x, y in millimetres on the page); the median over the stretch's rows."""
    span, depth = round(3 / MM_PER_INCH * FINE_DPI), round(0.6 / MM_PER_INCH * FINE_DPI)
    cx, cy = (round(c / MM_PER_INCH * FINE_DPI) for c in centre)
    if vertical:  # a line running across: measure down the columns
        box = (cx - depth // 2, cy - span // 2, depth, span)
    else:
        box = (cx - span // 2, cy - depth // 2, span, depth)
    width, height, rgb = render(pdf, FINE_DPI, box)

    def pixel(along, across):
        x, y = (across, along) if vertical else (along, across)
        i = 3 * (width * y + x)
        return blackness(*rgb[i : i + 3])

    middles, widths = [], []
    for across in range(width if vertical else height):
        cover = [pixel(along, across) for along in range(height if vertical else width)]
        total = sum(cover)
        if total > 0:
            middles.append(sum(i * c for i, c in enumerate(cover)) / total)
            widths.append(total)
    if not widths:
        fail(f"{pdf}: no black line near {centre[0]:.1f}, {centre[1]:.1f} mm")
    origin = box[1] if vertical else box[0]
    to_mm = MM_PER_INCH / FINE_DPI
    return (origin + statistics.median(middles) + 0.5) * to_mm, statistics.median(widths) * to_mm


def stator(pdf):
    """Diameter across, diameter down, and the thinnest and the thickest of the stator's line
    where it is leftmost, rightmost, highest and lowest, in millimetres."""
    box = black_box(pdf)
    if box is None:
        fail(f"{pdf}: no black ink on the first page")
    to_mm = MM_PER_INCH / COARSE_DPI
    left, top, right, bottom = ((v + 0.5) * to_mm for v in box)
    mid_x, mid_y = (left + right) / 2, (top + bottom) / 2
    x0, w0 = line_across(pdf, (left, mid_y), False)
    x1, w1 = line_across(pdf, (right, mid_y), False)
    y0, w2 = line_across(pdf, (mid_x, top), True)
    y1, w3 = line_across(pdf, (mid_x, bottom), True)
    return x1 - x0, y1 - y0, min(w0, w1, w2, w3), max(w0, w1, w2, w3)


def compare(reference, others):
    """NAME may end in /GRID: that reader keeps lengths in steps of GRID mm, so its line is
    held against the reference's rounded to a step."""
    ref = stator(reference)
    print(
        f"{'PDF page:':<13}stator {ref[0]:.2f} x {ref[1]:.2f} mm,"
        f" line {ref[2] * 1000:.1f} ... {ref[3] * 1000:.1f} um ({reference})"
    )
    line = statistics.mean(ref[2:])
    status = 0
    for name, pdf in others:
        name, _, grid = name.partition("/")
        want_line = round(line / float(grid)) * float(grid) if grid else line
        got = stator(pdf)
        ratios = [got[0] / ref[0], got[1] / ref[1], got[2] / want_line, got[3] / want_line]
        bad = any(abs(q - 1) > TOLERANCE for q in ratios)
        status |= bad
        print(
            f"{name + ':':<13}stator {got[0]:.2f} x {got[1]:.2f} mm"
            f" = {100 * ratios[0]:.2f} % x {100 * ratios[1]:.2f} %,"
            f" line {got[2] * 1000:.1f} ... {got[3] * 1000:.1f} um"
            f" = {100 * ratios[2]:.1f} ... {100 * ratios[3]:.1f} %"
            + (f" of {want_line * 1000:.0f} um (the PDF's in {grid} mm steps)" if grid else "")
            + ("  -- more than 1 % off" if bad else "")
        )
    return status


# --- libwmf's SVG at the metafile's size ------------------------------------------------------


def placeable_size_mm(wmf):
    """Width and height of a placeable metafile's frame in millimetres."""
    with open(wmf, "rb") as f:
        head = f.read(22)
    if len(head) < 22 or struct.unpack_from("<I", head)[0] != 0x9AC6CDD7:
        fail(f"{wmf}: no placeable header")
    left, top, right, bottom, per_inch = struct.unpack_from("<hhhhH", head, 6)
    if per_inch == 0 or right <= left or bottom <= top:
        fail(f"{wmf}: the placeable header's frame is empty")
    return ((right - left) / per_inch * MM_PER_INCH, (bottom - top) / per_inch * MM_PER_INCH)


def svg_at_size(svg, wmf, out):
    width, height = placeable_size_mm(wmf)
    with open(svg, encoding="utf-8") as f:
        text = f.read()
    start = text.find("<svg ")
    end = text.find(">", start)
    head = text[start:end]
    try:
        px = [float(head.split(f'{name}="')[1].split('"')[0]) for name in ("width", "height")]
    except (IndexError, ValueError):
        fail(f"{svg}: no width and height in pixels")
    sized = (
        f'<svg width="{width:.3f}mm" height="{height:.3f}mm" viewBox="0 0 {px[0]:g} {px[1]:g}" '
        + head[len("<svg ") :].replace(f'width="{px[0]:g}"', "").replace(f'height="{px[1]:g}"', "")
    )
    with open(out, "w", encoding="utf-8") as f:
        f.write(text[:start] + sized + text[end:])


# --- The picture in LibreOffice at its original size -----------------------------------------


def libreoffice(wmf, pdf):
    import uno  # pylint: disable=import-outside-toplevel
    from com.sun.star.awt import Point  # pylint: disable=import-outside-toplevel,import-error
    from com.sun.star.beans import PropertyValue  # pylint: disable=import-error
    from com.sun.star.connection import NoConnectException  # pylint: disable=import-error

    def props(**values):
        out = []
        for key, value in values.items():
            prop = PropertyValue()
            prop.Name, prop.Value = key, value
            out.append(prop)
        return tuple(out)

    wmf, pdf = os.path.abspath(wmf), os.path.abspath(pdf)
    with tempfile.TemporaryDirectory() as profile:
        pipe = f"metafile-measure-{os.getpid()}"
        office = subprocess.Popen(
            [
                "soffice", "--headless", "--invisible", "--norestore", "--nologo",
                "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
                f"--accept=pipe,name={pipe};urp;StarOffice.ComponentContext",
            ],
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            env={**os.environ, "HOME": profile},
        )
        closed = False
        try:
            local = uno.getComponentContext()
            resolver = local.ServiceManager.createInstanceWithContext(
                "com.sun.star.bridge.UnoUrlResolver", local
            )
            # A first start with a new profile takes a while; poll until it answers.
            deadline = time.monotonic() + 180
            while True:
                try:
                    ctx = resolver.resolve(f"uno:pipe,name={pipe};urp;StarOffice.ComponentContext")
                    break
                except NoConnectException:
                    if office.poll() is not None or time.monotonic() > deadline:
                        fail("LibreOffice did not start")
                    time.sleep(0.2)
            desktop = ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", ctx
            )
            doc = desktop.loadComponentFromURL(
                uno.systemPathToFileUrl(wmf), "_blank", 0, props(Hidden=True)
            )
            if doc is None or doc.DrawPages.Count < 1 or doc.DrawPages.getByIndex(0).Count < 1:
                fail(f"LibreOffice opened no picture from {wmf}")
            page = doc.DrawPages.getByIndex(0)
            shape = page.getByIndex(0)
            opened, original = shape.Size, shape.Graphic.Size100thMM
            print(
                f"LibreOffice: opened on a {page.Width / 100:.1f} x {page.Height / 100:.1f} mm"
                f" page at {opened.Width / 100:.1f} x {opened.Height / 100:.1f} mm;"
                f" original size {original.Width / 100:.1f} x {original.Height / 100:.1f} mm"
            )
            # The user's own command, on the picture selected: Original Size.
            doc.CurrentController.select(shape)
            dispatcher = ctx.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.DispatchHelper", ctx
            )
            dispatcher.executeDispatch(
                doc.CurrentController.Frame, ".uno:OriginalSize", "", 0, ()
            )
            got = shape.Size
            if abs(got.Width - original.Width) > 2 or abs(got.Height - original.Height) > 2:
                fail(
                    f"Original Size made the picture {got.Width / 100:.2f} x"
                    f" {got.Height / 100:.2f} mm, not its own size"
                )
            margin = 1000  # 10 mm, in LibreOffice's hundredths of a millimetre
            for side in ("BorderLeft", "BorderRight", "BorderTop", "BorderBottom"):
                setattr(page, side, margin)
            page.Width, page.Height = got.Width + 2 * margin, got.Height + 2 * margin
            shape.setPosition(Point(margin, margin))
            doc.storeToURL(uno.systemPathToFileUrl(pdf), props(FilterName="draw_pdf_Export"))
            doc.close(True)
            closed = desktop.terminate()
        finally:
            try:
                office.wait(timeout=60 if closed else 0)
            except subprocess.TimeoutExpired:
                office.kill()
                office.wait()


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "libreoffice":
        libreoffice(args[1], args[2])
        return 0
    if len(args) == 4 and args[0] == "svg-at-size":
        svg_at_size(args[1], args[2], args[3])
        return 0
    if len(args) >= 3 and args[0] == "compare" and all("=" in a for a in args[2:]):
        return compare(args[1], [tuple(a.split("=", 1)) for a in args[2:]])
    print(__doc__.split("\n\n", 1)[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
