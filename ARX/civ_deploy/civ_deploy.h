#pragma once
// The program's application: one run of the main dialog.

class Cciv_deployApp {
public:
    // programPath: the program file in host form. False: the program ends
    // when the dialog closes.
    bool InitInstance(const char* programPath);
    // Whether the run updated the deployment; a refused or cancelled update
    // leaves it false, and the program ends with status 1.
    bool Updated() const { return updated_; }

private:
    bool updated_ = false;
};

// Makes the program's resources (civ_deploy.rc) current.
void UseDeployResources();
