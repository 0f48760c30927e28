// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 The Pelarin developers

// Build tool: makes the desktop icons from the pixel-art icon.
// Usage: make_icon SOURCE.xpm FACTOR SIZE OUT.png
//        make_icon SOURCE.xpm OUT.svg
// PNG: every source pixel becomes a FACTOR x FACTOR square (no smoothing, so the picture stays
// crisp), centred on a transparent SIZE x SIZE canvas. SVG: every pixel becomes a square of
// the drawing, drawn without smoothing at any size. Exits 1, saying why, when the source cannot
// be read, the arguments are not numbers, the scaled picture does not fit, or the output
// cannot be written.

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "make_icon: %s: %s\n", what, detail);
    return 1;
}

int writePng(const QImage &source, const char *factorText, const char *sizeText, const char *out)
{
    bool factorOk = false;
    bool sizeOk = false;
    const int factor = QString::fromLocal8Bit(factorText).toInt(&factorOk);
    const int size = QString::fromLocal8Bit(sizeText).toInt(&sizeOk);
    if (!factorOk || !sizeOk || factor < 1 || size < 1)
        return fail("not a positive whole number", !factorOk || factor < 1 ? factorText : sizeText);
    const int width = source.width() * factor;
    const int height = source.height() * factor;
    if (width > size || height > size)
        return fail("does not fit the size", sizeText);

    const QImage scaled =
        source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Copying a rectangle larger than the picture fills the rest with 0, which is transparent.
    const int margin = (size - width) / 2;
    const int top = (size - height) / 2;
    const QImage canvas = scaled.copy(QRect(-margin, -top, size, size));
    if (!canvas.save(QString::fromLocal8Bit(out), "PNG"))
        return fail("cannot write", out);
    return 0;
}

// One rectangle per run of equal pixels in a row; transparent pixels are left out.
int writeSvg(const QImage &source, const char *out)
{
    QFile file(QString::fromLocal8Bit(out));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail("cannot write", out);
    QTextStream svg(&file);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << source.width() << "\" height=\""
        << source.height() << "\" viewBox=\"0 0 " << source.width() << ' ' << source.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width();) {
            const QRgb pixel = source.pixel(x, y);
            int end = x + 1;
            while (end < source.width() && source.pixel(end, y) == pixel)
                ++end;
            if (qAlpha(pixel) != 0) {
                svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"#"
                    << QString::number(pixel & 0xFFFFFF, 16).rightJustified(6, u'0') << "\"/>\n";
            }
            x = end;
        }
    }
    svg << "</svg>\n";
    svg.flush();
    if (file.error() != QFileDevice::NoError)
        return fail("cannot write", out);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5 && argc != 3)
        return fail("usage", "make_icon SOURCE.xpm FACTOR SIZE OUT.png | SOURCE.xpm OUT.svg");
    const QImage source =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (source.isNull())
        return fail("cannot read", argv[1]);
    return argc == 5 ? writePng(source, argv[2], argv[3], argv[4]) : writeSvg(source, argv[2]);
}
