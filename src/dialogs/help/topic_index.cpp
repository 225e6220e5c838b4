/*
 * Parses the index file line by line into a sorted map, carrying just a pointer to the current
 * topic's entries from line to line.
 */
#include "dialogs/help/topic_index.h"

#include <fstream>
#include <string>

bool ReadTopicIndex(const CPathName& path, CTopicIndex& index) {
    std::ifstream file(path.GetOsText().GetString(), std::ios::binary);
    if (!file)
        return false;
    index.clear();
    std::vector<CTopicEntry>* topic = nullptr;
    std::string line;
    while (std::getline(file, line)) {
        const size_t end = line.find_last_not_of(" \t\r");
        line.erase(end == std::string::npos ? 0 : end + 1);
        if (line.empty())
            continue;
        if (line[0] != ' ' && line[0] != '\t') {
            // Map elements do not move, so the pointer holds while other topics are added.
            topic = &index[CCharString(line.c_str())];
            continue;
        }
        // Starts past the leading blank. In " Fonts,%F1" the comma is at 6: the name is "Fonts"
        // and the target "%F1", percent sign included.
        const size_t comma = line.find(",%", 1);
        if (topic == nullptr || comma == std::string::npos)
            continue;
        topic->push_back({CCharString(line.substr(1, comma - 1).c_str()), CCharString(line.substr(comma + 1).c_str())});
    }
    return true;
}
