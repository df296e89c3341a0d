#pragma once
// Handlers of the five commands of civ_lanes (group "C3D_").

void CheckStandardCommand();   // C3D_CHECKSTANDARD
void RunStandardCheck();       // its body
void LanesCommand();           // CIV_LANES
void CountryCommand();         // C3D_COUNTRY
void ProductInfoCommand();     // C3D_VANTORVER
void DesignSpeedTestCommand(); // CIV_LANESTEST
