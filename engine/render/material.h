// A material: named float properties shared by every picture drawn with it, so one switch (an
// outline, a highlight) changes all of them at once. The names are authored with the scenes.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Material {
public:
    std::string name;

    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(property);
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool HasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }

private:
    std::map<std::string, float, std::less<>> floats_;
};

}  // namespace Engine
