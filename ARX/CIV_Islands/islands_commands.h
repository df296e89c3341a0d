#pragma once
// The command bodies of CIV_Islands and the interactive edit and delete.

void CmdIslands();
void CmdIslandsEdit();
void CmdIslandsDelete();

void EditIsland();
void DeleteIsland();
