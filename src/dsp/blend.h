#pragma once

#include <cstddef>
#include <cstdint>

// Bytes of a bottom-up 24-bit bitmap: rows of 3 x width bytes, each padded to a multiple of 4.
constexpr std::size_t BitmapBytes(int width, int height)
{
    return static_cast<std::size_t>(height) * ((3 * static_cast<std::size_t>(width) + 3) & ~std::size_t{3});
}

// target := (first x (32 - weight) + second x weight) div 32 for every byte; weight is limited to
// 0..32. The three blocks are `bytes` long and may not overlap except target with first or second.
void Blend(const std::uint8_t* first, const std::uint8_t* second, std::uint8_t* target, std::size_t bytes,
           int weight);
