// datacheck DATA_DIR FONT_DIR NAMES_FILE BEHAVIOURS_FILE [STAMP]: the data step's check of the
// authored content (see tools/data_check.h). Prints the first fault as "FILE: error: MESSAGE" and
// exits with 1; on success prints the registered behaviours that no data names, each with its
// reason from BEHAVIOURS_FILE, touches STAMP, when given, and exits with 0.
#include "tools/data_check.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
    {
        std::fprintf(stderr, "usage: datacheck DATA_DIR FONT_DIR NAMES_FILE BEHAVIOURS_FILE [STAMP]\n");
        return 2;
    }
    CDataCheck check(argv[1], argv[2], argv[3], argv[4]);
    if (!check.Run())
    {
        std::fprintf(stderr, "%s\n", check.Fault().c_str());
        return 1;
    }
    const auto& unused = check.UnusedBehaviours();
    if (!unused.empty())
    {
        std::printf("datacheck: %zu registered behaviours are named by no data:\n", unused.size());
        for (const CDataCheck::tUnusedBehaviour& behaviour : unused)
            std::printf("  %s: %s\n", behaviour.m_sName.c_str(),
                        behaviour.m_sReason.empty() ? "NO REASON GIVEN in the list of behaviours" : behaviour.m_sReason.c_str());
    }
    if (argc == 6)
        std::ofstream(argv[5]) << check.LevelsChecked() << " levels, " << check.DocumentsChecked() << " documents, "
                               << unused.size() << " behaviours unused\n";
    return 0;
}
