#pragma once
// When classes came or went last, for what is kept by class.

namespace vantor::rx {

// Changes whenever a class comes, goes or gets its parent: what was kept by
// class (lists of the objects of a kind) is to be found again.
unsigned classesEra();

}  // namespace vantor::rx
