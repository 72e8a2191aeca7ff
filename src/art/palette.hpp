// The game's own colours, named once: every picture that shows a mode, a control, gold
// or a coin takes its colour from here, so the screens keep one look.
#pragma once

#include "art/draw.hpp"

namespace art::draw {

// Classic games wear indigo, timer games a lively coral, so the mode shows at a glance.
constexpr Rgb kIndigo = rgb(0x5b4fe0), kCoral = rgb(0xff6f4f);
constexpr Rgb kGreen = rgb(0x2fb67c);    // the shop and everything that buys or equips
constexpr Rgb kBlue = rgb(0x3d72f5);     // the Booster
constexpr Rgb kSky = rgb(0x2d9cf0);      // the home button
constexpr Rgb kControl = rgb(0x342a99);  // the deep indigo of every dark control
constexpr Rgb kInk = rgb(0x2e2460);      // dark words on white cards and banners
constexpr Rgb kGrey = rgb(0x464545);     // plain words, as the game writes its themed texts
// The deep brown of the first chip set's numbers, on every tile that looks like its chips.
constexpr Rgb kChipInk = rgb(0x4a2814);

// Gold, light to dark: medals, stars, the 2048 chips and the new-best badge.
constexpr Rgb kGoldLight = rgb(0xfff1a6), kGold = rgb(0xffc928), kGoldDeep = rgb(0xe8890c),
              kGoldDark = rgb(0xa95a00);
// The deep brown of words on gold, which white would melt into.
constexpr Rgb kGoldInk = rgb(0x4a2400);

// A coin's warmer gold, light to dark, with the colour of its rim.
constexpr Rgb kCoinLight = rgb(0xffe680), kCoin = rgb(0xffc21f), kCoinDeep = rgb(0xe8900c),
              kCoinEdge = rgb(0xb86e00), kCoinRim = rgb(0xc97a00);

}  // namespace art::draw
