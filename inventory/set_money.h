// Shows the coin balance in a scene, once, on the first frame.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "inventory/money.h"

class SetMoney : public Engine::Cloneable<SetMoney> {
public:
    std::shared_ptr<Money> money;
    Engine::Ref<Engine::Text> text;

protected:
    void OnStart() override {
        if (money && text) text->text = std::to_string(money->MoneyValue);
    }
};
