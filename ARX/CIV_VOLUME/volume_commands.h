#pragma once
// Handlers of the three commands of CIV_VOLUME (group "KELUA_").

void Reb21003Command();  // CIV_REB21003
void Reb21013Command();  // CIV_REB21013
void Reb21033Command();  // CIV_REB21033
