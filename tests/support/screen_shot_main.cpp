// screen_shot FILE.ppm
//
// Writes what the screen shows, the root window's pixels as the X server
// holds them (one GetImage of the root), to FILE as a binary PPM. This is the
// picture a user sees: on a composited desktop the compositing manager paints
// the root, without one the windows lie on it.
//
// xwd -root is no such reader: it builds its picture itself from the windows
// it finds, and a window with a colormap of its own (Qt gives its windows
// one) can come out black (no compositing manager) or be left out, the
// window below showing (xcompmgr), though the screen shows it whole.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int shift(uint32_t mask)
{
    int s = 0;
    while (mask && !((mask >> s) & 1u))
        ++s;
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_shot FILE.ppm\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (!connection || xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "screen_shot: no X display\n");
        return 1;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const xcb_screen_t *screen = screens.data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;

    // How the root's depth is laid out in an image, and its colour masks.
    int bitsPerPixel = 0;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth)
            bitsPerPixel = f.data->bits_per_pixel;
    }
    const xcb_visualtype_t *visual = nullptr;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d)) {
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                visual = v.data;
                break;
            }
        }
    }
    if (!visual || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
        std::fprintf(stderr, "screen_shot: the root's pixels are not true colour of 24 or 32 bits\n");
        return 1;
    }

    xcb_generic_error_t *error = nullptr;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
                            &error),
        &std::free);
    if (!image) {
        std::fprintf(stderr, "screen_shot: the X server gave no image (error %d)\n", error ? error->error_code : 0);
        std::free(error);
        return 1;
    }
    const uint8_t *data = xcb_get_image_data(image.get());
    const int bytesPerPixel = bitsPerPixel / 8;
    const int pad = setup->bitmap_format_scanline_pad;
    const int bytesPerLine = ((width * bitsPerPixel + pad - 1) / pad) * pad / 8;
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    const int redShift = shift(visual->red_mask);
    const int greenShift = shift(visual->green_mask);
    const int blueShift = shift(visual->blue_mask);

    FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = data + static_cast<size_t>(y) * bytesPerLine;
        for (int x = 0; x < width; ++x) {
            const uint8_t *p = row + x * bytesPerPixel;
            uint32_t pixel = 0;
            for (int b = 0; b < bytesPerPixel; ++b)
                pixel |= static_cast<uint32_t>(p[lsbFirst ? b : bytesPerPixel - 1 - b]) << (8 * b);
            const unsigned char rgb[3] = {
                static_cast<unsigned char>((pixel & visual->red_mask) >> redShift),
                static_cast<unsigned char>((pixel & visual->green_mask) >> greenShift),
                static_cast<unsigned char>((pixel & visual->blue_mask) >> blueShift),
            };
            std::fwrite(rgb, 1, 3, out);
        }
    }
    const bool written = std::fclose(out) == 0;
    xcb_disconnect(connection);
    return written ? 0 : 1;
}
