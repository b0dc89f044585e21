#pragma once

#include <string>
#include <vector>

namespace engine {

/// `citybus --check-content`: validates the build list, every scene file (those it names and any
/// other under scenes/) and every template on its own, with the component types registered in
/// this process, and the advert network's and the rating prompt's settings (ads.json,
/// review.json). Each message names the file, the JSON pointer and what is wrong.
class ContentCheck {
public:
    /// Every fault found in `contentDir`; empty when the content is clean (exit 0, else 2).
    [[nodiscard]] static std::vector<std::string> run(const std::string& contentDir);
};

}  // namespace engine
