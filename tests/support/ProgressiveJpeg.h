#pragma once
// A progressive JPEG of many scans: each coefficient of each component in a
// scan of its own, refined bit by bit. Small on disk, and its decoder passes over
// every block once a scan, so it takes the time of hundreds of pictures.

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

inline std::string progressiveJpegOfManyScans(int side) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(side);
    c.image_height = static_cast<JDIMENSION>(side);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;

    std::vector<jpeg_scan_info> scans;
    auto scan = [&scans](int components, int first, int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = components;
        for (int k = 0; k < components; ++k) s.component_index[k] = first + k;
        s.Ss = ss, s.Se = se, s.Ah = ah, s.Al = al;
        scans.push_back(s);
    };
    scan(3, 0, 0, 0, 0, 1);
    for (auto [ah, al] :
         {std::pair{0, 5}, std::pair{5, 4}, std::pair{4, 3}, std::pair{3, 2}, std::pair{2, 1}, std::pair{1, 0}})
        for (int component = 0; component < 3; ++component)
            for (int k = 1; k < 64; ++k) scan(1, component, k, k, ah, al);
    scan(3, 0, 0, 0, 1, 0);
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());

    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(side) * 3);
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>((i / 3) ^ c.next_scanline);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
}
