/* shots.c - compares a screenshot taken under Wine (24-bit BMP from tests/wine/driver.c) with
 * the Linux build's picture of the same page (PNG), pixel by pixel, and lists the regions that
 * differ: 8x8 cells with a differing pixel, joined when they touch. Rectangles given after the
 * files hold explained differences: their pixels are counted apart, by rectangle.
 *     shots WINE.bmp LINUX.png OUT.png [X,Y,W,H ...]
 * OUT.png gets the Wine picture as PNG (to look at). Prints "sizes differ ...", or a line
 * "explained K N" for each rectangle K (from 0) with N differing pixels, then "identical" or one
 * line per region of the other differing pixels, "differs at x=X y=Y w=W h=H (N pixels)".
 * Exits 0, or 2 on unreadable files or arguments. Native (libpng), built by tests/wine/run.sh:
 * a picture a second matters in CI. */
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kCell = 8 };

/* Top row first, 3 bytes a pixel (red, green, blue). */
static unsigned char* ReadBmp(const char* path, int* pw, int* ph)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return NULL;
    unsigned char head[54];
    unsigned char* out = NULL;
    if (fread(head, 1, sizeof head, f) == sizeof head && head[0] == 'B' && head[1] == 'M') {
        uint32_t off = head[10] | head[11] << 8 | head[12] << 16 | (uint32_t)head[13] << 24;
        int32_t w = (int32_t)(head[18] | head[19] << 8 | head[20] << 16 | (uint32_t)head[21] << 24);
        int32_t h = (int32_t)(head[22] | head[23] << 8 | head[24] << 16 | (uint32_t)head[25] << 24);
        int bpp = head[28] | head[29] << 8;
        int ah = h < 0 ? -h : h;
        if (bpp == 24 && w > 0 && w <= 16384 && ah > 0 && ah <= 16384) {
            size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
            unsigned char* row = malloc(stride);
            out = malloc((size_t)w * 3 * (size_t)ah);
            fseek(f, (long)off, SEEK_SET);
            for (int y = 0; out && row && y < ah; y++) {
                if (fread(row, 1, stride, f) != stride) {
                    free(out);
                    out = NULL;
                    break;
                }
                unsigned char* dst = out + (size_t)(h < 0 ? y : ah - 1 - y) * (size_t)w * 3;
                for (int x = 0; x < w; x++) {
                    dst[3 * x] = row[3 * x + 2];
                    dst[3 * x + 1] = row[3 * x + 1];
                    dst[3 * x + 2] = row[3 * x];
                }
            }
            free(row);
            *pw = w;
            *ph = ah;
        }
    }
    fclose(f);
    return out;
}

static unsigned char* ReadPng(const char* path, int* pw, int* ph)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return NULL;
    image.format = PNG_FORMAT_RGB;
    unsigned char* out = malloc(PNG_IMAGE_SIZE(image));
    if (!out || !png_image_finish_read(&image, NULL, out, 0, NULL)) {
        free(out);
        png_image_free(&image);
        return NULL;
    }
    *pw = (int)image.width;
    *ph = (int)image.height;
    return out;
}

/* The first rectangle that holds the pixel, or -1. */
static int Masked(int (*masks)[4], int n, int x, int y)
{
    for (int i = 0; i < n; i++)
        if (x >= masks[i][0] && y >= masks[i][1] && x < masks[i][0] + masks[i][2] && y < masks[i][1] + masks[i][3])
            return i;
    return -1;
}

int main(int argc, char** argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: shots WINE.bmp LINUX.png OUT.png [X,Y,W,H ...]\n");
        return 2;
    }
    int nMasks = argc - 4;
    int(*masks)[4] = calloc((size_t)nMasks + 1, sizeof *masks);
    long* explained = calloc((size_t)nMasks + 1, sizeof *explained);
    for (int i = 0; i < nMasks; i++)
        if (sscanf(argv[4 + i], "%d,%d,%d,%d", &masks[i][0], &masks[i][1], &masks[i][2], &masks[i][3]) != 4) {
            fprintf(stderr, "shots: not a rectangle: %s\n", argv[4 + i]);
            return 2;
        }
    int w = 0, h = 0, lw = 0, lh = 0;
    unsigned char* wine = ReadBmp(argv[1], &w, &h);
    unsigned char* host = ReadPng(argv[2], &lw, &lh);
    if (!wine || !host) {
        printf("unreadable: %s\n", wine ? argv[2] : argv[1]);
        return 2;
    }
    png_image out;
    memset(&out, 0, sizeof out);
    out.version = PNG_IMAGE_VERSION;
    out.width = (png_uint_32)w;
    out.height = (png_uint_32)h;
    out.format = PNG_FORMAT_RGB;
    png_image_write_to_file(&out, argv[3], 0, wine, 0, NULL);
    if (w != lw || h != lh) {
        printf("sizes differ: %dx%d under Wine, %dx%d on Linux\n", w, h, lw, lh);
        return 0;
    }

    /* Differing pixels by cell; then cells grouped with their eight neighbours. */
    int cw = (w + kCell - 1) / kCell, ch = (h + kCell - 1) / kCell;
    int* count = calloc((size_t)cw * ch, sizeof *count);
    int* stack = malloc((size_t)cw * ch * sizeof *stack);
    for (int y = 0; y < h; y++) {
        const unsigned char* a = wine + (size_t)y * w * 3;
        const unsigned char* b = host + (size_t)y * w * 3;
        if (!memcmp(a, b, (size_t)w * 3))
            continue;
        for (int x = 0; x < w; x++)
            if (memcmp(a + 3 * x, b + 3 * x, 3)) {
                int i = Masked(masks, nMasks, x, y);
                if (i >= 0)
                    explained[i]++;
                else
                    count[(y / kCell) * cw + x / kCell]++;
            }
    }
    for (int i = 0; i < nMasks; i++)
        if (explained[i])
            printf("explained %d %ld\n", i, explained[i]);
    int found = 0;
    for (int start = 0; start < cw * ch; start++) {
        if (count[start] <= 0)
            continue;
        int top = 0, x0 = w, y0 = h, x1 = -1, y1 = -1, pixels = 0;
        stack[top++] = start;
        pixels += count[start];
        count[start] = -1;
        while (top) {
            int c = stack[--top], cx = c % cw, cy = c / cw;
            /* The cell's own extent of differing pixels. */
            for (int y = cy * kCell; y < (cy + 1) * kCell && y < h; y++)
                for (int x = cx * kCell; x < (cx + 1) * kCell && x < w; x++)
                    if (memcmp(wine + ((size_t)y * w + x) * 3, host + ((size_t)y * w + x) * 3, 3) &&
                        Masked(masks, nMasks, x, y) < 0) {
                        x0 = x < x0 ? x : x0;
                        y0 = y < y0 ? y : y0;
                        x1 = x > x1 ? x : x1;
                        y1 = y > y1 ? y : y1;
                    }
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= cw || ny >= ch || count[ny * cw + nx] <= 0)
                        continue;
                    pixels += count[ny * cw + nx];
                    count[ny * cw + nx] = -1;
                    stack[top++] = ny * cw + nx;
                }
        }
        printf("differs at x=%d y=%d w=%d h=%d (%d pixels)\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1, pixels);
        found++;
    }
    if (!found)
        printf("identical\n");
    free(masks);
    free(explained);
    free(count);
    free(stack);
    free(wine);
    free(host);
    return 0;
}
