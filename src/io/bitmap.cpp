// The bitmap is drawn with the canvas rasteriser, so its pixels are the
// ones the main window shows for the same lines.
#include "io/bitmap.h"

#include <QIODevice>
#include <QImageWriter>

#include <algorithm>

#include "io/fileops.h"
#include "platform/canvas.h"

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
    const int n = std::clamp<int>(pic.PointCount, 0, MaxPoints);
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
    if (width <= 0 || height <= 0) return {};
    Canvas canvas(width, height);
    canvas.pen = Pen{};  // black, solid, 1 pixel, copy
    const int lines = std::clamp<int>(pic.LineCount, 0, MaxLines);
    for (int i = 1; i <= lines; ++i) {
        const TCrta& l = pic.Lines[i];
        if (l.A < 0 || l.A > MaxPoints || l.B < 0 || l.B > MaxPoints) continue;
        canvas.MoveTo(pic.ScreenX[l.A], pic.ScreenY[l.A]);
        canvas.LineTo(pic.ScreenX[l.B], pic.ScreenY[l.B]);
    }
    return canvas.Image();
}

std::string ExportBitmap(const TSlika& pic, BitmapExtent extent, const std::string& path)
{
    const QImage image = RenderBitmap(pic, extent);
    if (image.isNull()) {
        // Either nothing of the figure is inside the window, or the image
        // was too large to allocate.
        if (extent.maxX + 10 <= 0 || extent.maxY + 10 <= 0) return BitmapOutsideText;
        return "Cannot create file " + path;
    }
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
    if (e == fileops::NotRegular) return fileops::ErrorText(e, path);
    return e ? "Cannot create file " + path : std::string{};
}
