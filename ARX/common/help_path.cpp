/*
 * Builds the help file's path and the topic suffixes appended to it, and opens the two joined in
 * HTML Help.
 */
#include "help_path.h"

#include "support_file.h"

CString GetHelpFilePath()
{
    return FindSupportFile(kHelpFileName);
}

CString HelpTopicPath(int chapter, int page)
{
    CString topic;
    topic.Format(L"::/project-resources/C3D_%03d_%03d.html", chapter, page);
    return topic;
}

void ShowHelpTopic(HWND owner, const wchar_t* topicPath)
{
    HtmlHelp(owner, GetHelpFilePath() + topicPath, HH_DISPLAY_TOPIC, 0);
}
