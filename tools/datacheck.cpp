// datacheck DATA_DIR FONT_DIR NAMES_FILE [STAMP]: the data step's check of the authored content
// (see tools/data_check.h). Prints the first fault as "FILE: error: MESSAGE" and exits with 1;
// on success touches STAMP, when given, and exits with 0.
#include "tools/data_check.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
    {
        std::fprintf(stderr, "usage: datacheck DATA_DIR FONT_DIR NAMES_FILE [STAMP]\n");
        return 2;
    }
    CDataCheck check(argv[1], argv[2], argv[3]);
    if (!check.Run())
    {
        std::fprintf(stderr, "%s\n", check.Fault().c_str());
        return 1;
    }
    if (argc == 5)
        std::ofstream(argv[4]) << check.LevelsChecked() << " levels, " << check.DocumentsChecked() << " documents\n";
    return 0;
}
