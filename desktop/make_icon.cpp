// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Build tool: makes one size of the desktop icon from the pixel-art icon.
// Usage: make_icon SOURCE.xpm FACTOR SIZE OUT.png
// Every source pixel becomes a FACTOR x FACTOR square (no smoothing, so the picture stays
// crisp), centred on a transparent SIZE x SIZE canvas. Exits 1, saying why, when the source
// cannot be read, the arguments are not numbers, the scaled picture does not fit, or the PNG
// cannot be written.

#include <QImage>
#include <QRect>
#include <QString>

#include <cstdio>

namespace {

int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "make_icon: %s: %s\n", what, detail);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5)
        return fail("usage", "make_icon SOURCE.xpm FACTOR SIZE OUT.png");
    const QImage source(QString::fromLocal8Bit(argv[1]));
    if (source.isNull())
        return fail("cannot read", argv[1]);
    bool factorOk = false;
    bool sizeOk = false;
    const int factor = QString::fromLocal8Bit(argv[2]).toInt(&factorOk);
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeOk);
    if (!factorOk || !sizeOk || factor < 1 || size < 1)
        return fail("not a positive whole number", !factorOk || factor < 1 ? argv[2] : argv[3]);
    const int width = source.width() * factor;
    const int height = source.height() * factor;
    if (width > size || height > size)
        return fail("does not fit the size", argv[3]);

    const QImage scaled = source.convertToFormat(QImage::Format_ARGB32)
                              .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Copying a rectangle larger than the picture fills the rest with 0, which is transparent.
    const int margin = (size - width) / 2;
    const int top = (size - height) / 2;
    const QImage canvas = scaled.copy(QRect(-margin, -top, size, size));
    if (!canvas.save(QString::fromLocal8Bit(argv[4]), "PNG"))
        return fail("cannot write", argv[4]);
    return 0;
}
