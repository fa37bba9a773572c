// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap is drawn with the canvas rasteriser, so its pixels are the
// ones the main window shows for the same lines.
#include "formats/bitmap.h"

#include <QBuffer>
#include <QIODevice>
#include <QImageWriter>

#include <algorithm>

#include "core/ports/texts.h"
#include "core/raster/canvas.h"
#include "core/view/projection.h"
#include "storage/fileops.h"

namespace {

// The encoder's output device, passing every write on to the save.
class SinkDevice : public QIODevice {
public:
    explicit SinkDevice(fileops::Sink& sink) : sink_(sink) {}
    int error = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (error) return -1;
        error = sink_.Write(std::span(reinterpret_cast<const uint8_t*>(data), static_cast<std::size_t>(size)));
        return error ? -1 : size;
    }

private:
    fileops::Sink& sink_;
};

}  // namespace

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
    if (width <= 0 || height <= 0) return Tr("Files", BitmapOutsideText);
    if (width > MaxBitmapSide || height > MaxBitmapSide) return Tr("Files", BitmapTooLargeText);
    const QImage image = RenderBitmap(pic, extent);
    // Within the limit only a failed allocation leaves the image null.
    if (image.isNull()) return Tr("Files", "Cannot create file ") + path;
    // The same save as the picture file's: identity kept, never torn. The
    // encoder writes straight into it, so the image is not held twice.
    bool encoded = true;
    const int e = fileops::Save(
        path,
        [&](fileops::Sink& sink) {
            SinkDevice device(sink);
            device.open(QIODevice::WriteOnly);
            QImageWriter writer(&device, "bmp");
            encoded = writer.write(image);
            return device.error ? device.error : encoded ? 0 : EIO;
        },
        fileops::Tail::Drop);
    // Failures that name the file say why; the rest keep the export's own text.
    if (e == fileops::NotRegular || e == fileops::ForeignLink || e == EFBIG || e == ELOOP)
        return fileops::ErrorText(e, path);
    return e ? Tr("Files", "Cannot create file ") + path : std::string{};
}
