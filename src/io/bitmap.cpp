// The bitmap is drawn with the canvas rasteriser, so its pixels are the
// ones the main window shows for the same lines.
#include "io/bitmap.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

#include "io/writefile.h"
#include "ports/canvas.h"
#include "view/projection.h"

BitmapExtent FindExtent(const TSlika& pic)
{
    BitmapExtent e{pic.ScreenX[1], pic.ScreenY[1]};
    const int n = PointCountOf(pic);
    for (int p = 1; p <= n; ++p) {
        e.maxX = std::max<int>(e.maxX, pic.ScreenX[p]);
        e.maxY = std::max<int>(e.maxY, pic.ScreenY[p]);
    }
    return e;
}

QImage RenderBitmap(const TSlika& pic, BitmapExtent extent)
{
    const int width = extent.maxX + 10;
    const int height = extent.maxY + 10;
    if (width <= 0 || height <= 0 || width > MaxBitmapSide || height > MaxBitmapSide) return {};
    Canvas canvas(width, height);
    canvas.pen = Pen{};  // black, solid, 1 pixel, copy
    CanvasLineSink sink(canvas);
    EmitLines(pic, pic.ScreenX, pic.ScreenY, sink);
    return canvas.Image();
}

std::vector<uint8_t> EncodeImage(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return {};
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::string ExportBitmap(const TSlika& pic, BitmapExtent extent, const std::string& path)
{
    const int width = extent.maxX + 10;
    const int height = extent.maxY + 10;
    if (width <= 0 || height <= 0) return BitmapOutsideText;
    if (width > MaxBitmapSide || height > MaxBitmapSide) return BitmapTooLargeText;
    const QImage image = RenderBitmap(pic, extent);
    // Within the limit only a failed allocation leaves the image null.
    if (image.isNull()) return "Cannot create file " + path;
    const std::vector<uint8_t> bytes = EncodeImage(image, "bmp");
    if (bytes.empty() || !WriteFileAtomically(path, bytes).empty()) return "Cannot create file " + path;
    return {};
}
