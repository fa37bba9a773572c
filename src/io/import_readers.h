// The OBJ and DXF readers: a file's text to the vertices and segments it
// draws, in the file's own coordinates. Turning, scaling and rounding them
// into a picture is the job of io/import.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DrawingVertex {
    double x = 0, y = 0, z = 0;
};

// What a reader found. A segment's ends index `vertices`; OrientEnd stands
// for the orientation point.
struct RawDrawing {
    static constexpr int OrientEnd = -1;
    std::vector<DrawingVertex> vertices;
    std::optional<DrawingVertex> orientation;
    std::vector<std::pair<int, int>> segments;
};

// Both return "" or the one message for the error box; `out` is complete
// only on "".
[[nodiscard]] std::string ReadObj(std::string_view text, RawDrawing& out);
[[nodiscard]] std::string ReadDxf(std::string_view text, RawDrawing& out);
