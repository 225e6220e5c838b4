/*
 * Sends each line of a text file through LoadAndWrite as one paragraph, with each written
 * backslash-n turned into a real line break, and prints whether the body came back unchanged.
 */
#include "filter_fixture.h"

#include <fstream>
TEST_F(StyleFilterTest, Probe) {
    std::ifstream in("/tmp/probe.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::string body;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                body += '\n';
                ++i;
            } else
                body += line[i];
        }
        const std::string out = LoadAndWrite("022<p type=\"texpara\" >" + body);
        std::printf("%s %s  =>  %s\n", out == body ? "OK  " : "DIFF", body.c_str(), out.c_str());
    }
}
