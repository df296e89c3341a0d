#pragma once
// The program's application: one run of the main dialog.

class Cciv_deployApp {
public:
    // programPath: the program file in host form. False: the program ends
    // when the dialog closes.
    bool InitInstance(const char* programPath);
};

// Makes the program's resources (civ_deploy.rc) current.
void UseDeployResources();
