#pragma once
// Script answers for the sample road (samples/make_sample) that several tests give.

namespace vantor::test {

// CIV_LANES on "Achse 1" of the site "Nord": the boundaries on the layer
// "Fahrstreifen", the lanes hatched on "Fahrbahn".
inline constexpr const char* kSampleLanesScript = "CIV_LANES\n"
                                                  "[dialog 236]\n"
                                                  "select 217 Nord\n"
                                                  "select 219 Achse 1\n"
                                                  "click 1\n"
                                                  "[dialog 214]\n"
                                                  "set 217 Fahrstreifen\n"
                                                  "check 290 1\n"
                                                  "set 219 Fahrbahn\n"
                                                  "click 1\n";

} // namespace vantor::test
