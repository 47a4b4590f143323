#!/usr/bin/env python3
"""Writes the seed PDFs of fuzz_pdf into corpus/pdf: a few small documents
that between them use the structures MuPDF reads (page trees with inherited
attributes, fonts, images, forms, compressed object and cross-reference
streams, a damaged cross-reference table). Run it again after changing it."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "pdf")


def stream(content, extra=b"", compress=False):
    if compress:
        content = zlib.compress(content)
        extra += b" /Filter /FlateDecode"
    return b"<< /Length %d%s >>\nstream\n%s\nendstream" % (len(content), extra, content)


def classic(objects, shift_xref=0):
    """Objects numbered from 1, object 1 the catalogue, with an xref table."""
    pdf = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(pdf))
        pdf += b"%d 0 obj\n%s\nendobj\n" % (number, body)
    table = len(pdf)
    pdf += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        pdf += b"%010d 00000 n \n" % (offset + shift_xref)
    pdf += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, table)
    return pdf


def with_streams(objects):
    """Dictionaries in one compressed object stream, streams (which cannot be
    packed) at the top level, and the cross-reference as a stream."""
    objstm_number = len(objects) + 1
    xref_number = objstm_number + 1
    header, body, rows, packed = b"", b"", {}, 0
    pdf = b"%PDF-1.5\n"
    for number, obj in enumerate(objects, 1):
        if b"\nstream\n" in obj:
            rows[number] = struct.pack(">BIH", 1, len(pdf), 0)
            pdf += b"%d 0 obj\n%s\nendobj\n" % (number, obj)
        else:
            rows[number] = struct.pack(">BIH", 2, objstm_number, packed)
            header += b"%d %d " % (number, len(body))
            body += obj + b"\n"
            packed += 1
    rows[objstm_number] = struct.pack(">BIH", 1, len(pdf), 0)
    pdf += b"%d 0 obj\n%s\nendobj\n" % (
        objstm_number, stream(header + body, b" /Type /ObjStm /N %d /First %d" % (packed, len(header)), True))
    xref_at = len(pdf)
    rows[xref_number] = struct.pack(">BIH", 1, xref_at, 0)
    table = struct.pack(">BIH", 0, 0, 65535) + b"".join(rows[n] for n in range(1, xref_number + 1))
    pdf += b"%d 0 obj\n%s\nendobj\n" % (
        xref_number, stream(table, b" /Type /XRef /Size %d /W [1 4 2] /Root 1 0 R" % (xref_number + 1), True))
    pdf += b"startxref\n%d\n%%%%EOF\n" % xref_at
    return pdf


TEXT_PAGE = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R"
    b" /Resources << /Font << /F1 5 0 R >> >> >>",
    stream(b"0 g 10 10 40 30 re f BT /F1 12 Tf 60 40 Td (TRV-100 10k) Tj ET", compress=True),
    b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
]

# Nested page tree; the middle page inherits its box and rotation.
PAGE_TREE = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /MediaBox [0 0 120 240] /Rotate 90 >>",
    b"<< /Type /Page /Parent 2 0 R /CropBox [10 10 110 200] /Contents 6 0 R >>",
    b"<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 7 0 R] /Count 2 >>",
    b"<< /Type /Page /Parent 4 0 R /Rotate 180 /UserUnit 2 /Contents [6 0 R 6 0 R] >>",
    stream(b"q 1 0 0 RG 4 w 20 20 m 100 200 l S Q 0 0 1 rg 30 30 20 20 re f"),
    b"<< /Type /Page /Parent 4 0 R /MediaBox [0 0 50 50] >>",
]

pixels = b"".join(bytes((x * 32, y * 32, 128)) for y in range(8) for x in range(8))
# An image, a form, transparency and a shading on one page.
IMAGE_PAGE = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources"
    b" << /XObject << /Im1 5 0 R /Fm1 6 0 R >> /ExtGState << /Half 7 0 R >> /Shading << /Sh1 8 0 R >> >> >>",
    stream(b"q 80 0 0 80 10 10 cm /Im1 Do Q q /Half gs /Fm1 Do Q q 0 0 50 50 re W n /Sh1 sh Q", compress=True),
    stream(zlib.compress(pixels),
           b" /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB"
           b" /BitsPerComponent 8 /Filter /FlateDecode"),
    stream(b"0 1 0 rg 40 40 40 40 re f", b" /Type /XObject /Subtype /Form /BBox [0 0 100 100]"),
    b"<< /Type /ExtGState /ca 0.5 /CA 0.5 /BM /Multiply >>",
    b"<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 50 50]"
    b" /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>",
]

SEEDS = {
    "text_page.pdf": classic(TEXT_PAGE),
    "page_tree.pdf": classic(PAGE_TREE),
    "image_page.pdf": classic(IMAGE_PAGE),
    "object_streams.pdf": with_streams(TEXT_PAGE),
    # Every offset off by three: MuPDF repairs the file by scanning it.
    "damaged_xref.pdf": classic(TEXT_PAGE, shift_xref=3),
}

if __name__ == "__main__":
    os.makedirs(HERE, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
