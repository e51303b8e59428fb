/*
 * Joins a number into a fixed resource path; nothing here checks that a resource exists at that
 * path.
 */
#include "QuilloraAssets.h"

namespace assets {

// Index i of the result holds clip i, so the order of the pushes must stay ascending.
std::vector<std::string> EffectPaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < kEffectCount; ++i)
        paths.push_back(":/Sounds/sfx" + std::to_string(i) + ".wav");
    return paths;
}

std::string AvatarPath(int number) {
    return ":/Avatars/" + std::to_string(number) + ".png";
}

}  // namespace assets
