#pragma once
// Scripts that draw the bases and dependants of the reactor families.
#include <string>

namespace vantor::test::reopen {

inline std::string axis(const char* name, const char* start, int direction, int length)
{
    return std::string("CIVALIGN\n") + name + "\n\n" + start + "\n" + std::to_string(direction) + "\n0\nL " +
           std::to_string(length) + "\n";
}

// A side road meeting the main road at right angles on the national grid, the
// corner rounded with one arc of 12 m drawn as a polyline and hatched.
inline const std::string kJunction = axis("Achse", "2499900,5600000", 0, 300) + axis("Zufahrt", "2500000,5600000", 90, 100);
inline const std::string kRounding = "C3D_TRACTRIX\n"
                              "[dialog *]\n"
                              "tab 0\n"
                              "set 205 12\n"
                              "select 273 Polylinie\n"
                              "check 233 1\n"
                              "click 201\n"
                              "#{Achse} 2499980,5600000\n"
                              "[dialog *]\n"
                              "click 261\n"
                              "#{Zufahrt} 2500000,5600080\n"
                              "[dialog *]\n"
                              "ok\n";

// Five axes near the origin: the side road A, the main road's edge B, the
// turning lanes' edges C, D and the side road's lane edge AR.
inline const std::string kIslandAxes = axis("A", "0,-250", 90, 310) + axis("B", "-250,0", 0, 500) +
                                       axis("C", "-250,6", 0, 500) + axis("D", "250,5", 180, 500) +
                                       axis("AR", "-10,50", 270, 300);
// A drop island between A, B, C and D.
inline const std::string kDropIsland = "c3d_Islands\n"
                                       "[dialog 101]\n"
                                       "click 208\n"
                                       "#{A} 0,-40\n"
                                       "[dialog 101]\n"
                                       "click 209\n"
                                       "#{B} 10,0\n"
                                       "[dialog 101]\n"
                                       "click 210\n"
                                       "#{C} -20,6\n"
                                       "[dialog 101]\n"
                                       "click 225\n"
                                       "#{D} 20,5\n"
                                       "[dialog 101]\n"
                                       "ok\n";
// A type-3 island placed by the drop island {drop} and AR.
inline const std::string kTriangleIsland = "c3d_Islands\n"
                                           "[dialog 101]\n"
                                           "tab 2\n"
                                           "click 304\n"
                                           "#{drop} 0,-20\n"
                                           "[dialog 101]\n"
                                           "click 305\n"
                                           "#{AR} -10,-40\n"
                                           "[dialog 101]\n"
                                           "ok\n";

// A widening of 2.5 m beside the left lane boundary {left} and a bus bay
// beside the right one {right}.
inline const std::string kWideningAndBusBay =
    "CIV_Widening\n"
    "[dialog 102]\n"
    "click 181\n"
    "#{left}\n"
    "[dialog 102]\n"
    "select 158 #1\n"
    "set 168 540\n"
    "set 159 2.5\n"
    "set 176 30\n"
    "set 197 40\n"
    "set 190 35\n"
    "click 1\n"
    "C3D_Busstop\n"
    "[dialog 119]\n"
    "click 121\n"
    "#{right}\n"
    "[dialog 119]\n"
    "select 143 Gelenkbus\n"
    "set 105 1000\n"
    "click 1\n";

} // namespace vantor::test::reopen
