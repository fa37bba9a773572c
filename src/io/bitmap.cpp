// The bitmap is drawn with the canvas rasteriser, so its pixels are the
// ones the main window shows for the same lines.
#include "io/bitmap.h"

#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>

#include "model/indices.h"
#include "platform/canvas.h"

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
    const int lines = LineCountOf(pic);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (!LineEndsWithin(l)) continue;
        canvas.MoveTo(pic.ScreenX[l.A], pic.ScreenY[l.A]);
        canvas.LineTo(pic.ScreenX[l.B], pic.ScreenY[l.B]);
    }
    return canvas.Image();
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
    QSaveFile file(QString::fromStdString(path));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return "Cannot create file " + path;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(image) || !file.commit()) return "Cannot create file " + path;
    return {};
}
