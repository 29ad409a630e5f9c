#include "ui/TextFitLog.hpp"

namespace engine {

namespace {
// A run with many misfits (a broken layout) lists the first ones: enough to find the fault.
constexpr std::size_t MostKept = 200;

}  // namespace

std::set<TextFitLog::Misfit>& TextFitLog::misfits() {
    static std::set<Misfit> all;
    return all;
}

void TextFitLog::add(Misfit m) {
    if (misfits().size() < MostKept) misfits().insert(std::move(m));
}

nlohmann::json TextFitLog::report() {
    nlohmann::json list = nlohmann::json::array();
    for (const Misfit& m : misfits())
        list.push_back({{"label", m.label}, {"text", m.text}, {"why", m.why}});
    return list;
}

void TextFitLog::clear() {
    misfits().clear();
}

}  // namespace engine
