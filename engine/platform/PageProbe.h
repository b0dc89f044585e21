#pragma once

#include <functional>
#include <string>

namespace engine {

/// A read-only view of the running game for the page that hosts the web build (its tests and
/// its tools): the page calls Module.citybusProbe() and gets the text the registered function
/// returns. Natively nothing calls it.
class PageProbe {
public:
    /// What the page reads; empty text until one is set.
    static void set(std::function<std::string()> probe);
    /// The registered function's text now (what Module.citybusProbe() returns).
    [[nodiscard]] static std::string read();
};

}  // namespace engine
