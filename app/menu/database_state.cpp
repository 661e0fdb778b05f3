/*
 * Connects scene components to the state changes of the scenario database. Both components join
 * through Listen in OnStart, keep the database and the listener id, and hand these to Forget in
 * OnDestroy. Rejoin does both steps to move to a newly recorded database. A listener id of 0 means
 * not joined throughout.
 */
#include "app/menu/database_state.h"

#include "engine/core/log.h"

namespace Rovanter {

using State = ScenarioDataBase::State;

// A value outside the enumeration falls past the switch and gives "Unknown", so the result is
// never null and can go straight into a log line.
const char* StateName(State state) {
    switch (state) {
        case State::None: return "None";
        case State::WaitingForSession: return "WaitingForSession";
        case State::LoadingAssets: return "LoadingAssets";
        case State::Running: return "Running";
    }
    return "Unknown";
}

namespace {

// The listener holds a weak reference: the database outlives the scenes whose components
// listen to it, and a destroyed component must not be called.
template <class T>
Engine::ListenerId Listen(T& component, Engine::Ref<ScenarioDataBase>& database) {
    ScenarioDataBase* db = ScenarioDataBase::Instance();
    // With no database recorded yet nothing is joined, and a later Rejoin can still do it.
    if (db == nullptr) return 0;
    // The database joined is remembered because Instance() may name another one by the time the
    // listener is removed.
    database = db;
    return db->onStateChanged.AddListener([self = Engine::Ref<T>(&component)](State oldState, State newState) {
        if (T* c = self.Get()) c->OnScenrioDatabaseStateChanged(oldState, newState);
    });
}

// Does nothing if the database is already gone or was never joined. The caller's id is left as it
// was, so Rejoin overwrites it.
void Forget(Engine::Ref<ScenarioDataBase>& database, Engine::ListenerId id) {
    if (ScenarioDataBase* db = database.Get(); db && id != 0) db->onStateChanged.RemoveListener(id);
}

}  // namespace

void UIScenarioDatabaseStateTextInfo::OnCreate() { _text = GetComponent<Engine::Text>(); }

void UIScenarioDatabaseStateTextInfo::OnStart() {
    image = GetGameObject().GetComponentInParent<Engine::Image>(true);
    // If Rejoin ran before the first frame the id is already set; joining again would deliver each
    // change twice.
    if (listener_ == 0) listener_ = Listen(*this, database_);
}

void UIScenarioDatabaseStateTextInfo::Rejoin() {
    // Leaving must come first, since Listen overwrites database_ and the old registration could
    // then no longer be reached.
    Forget(database_, listener_);
    listener_ = Listen(*this, database_);
}

void UIScenarioDatabaseStateTextInfo::OnDestroy() { Forget(database_, listener_); }

void UIScenarioDatabaseStateTextInfo::OnScenrioDatabaseStateChanged(State, State newState) {
    const auto index = static_cast<std::size_t>(newState);
    if (Engine::Text* text = _text.Get(); text && !texts.empty()) {
        // With three texts, values 0 to 2 pick their own and value 3 takes the last one with a
        // warning. An empty list leaves the text untouched.
        if (index < texts.size()) {
            text->text = texts[index];
        } else {
            Engine::Log::Warning("[UIScenarioDatabaseStateTextInfo] " + GetGameObject().name + " has no text for state " +
                                 StateName(newState) + "; showing the last one");
            text->text = texts.back();
        }
    }
    // The tint is applied at each change, whichever state it is and whether or not there is a
    // text.
    if (Engine::Image* i = image.Get()) i->color = Engine::Color{0.5f, 1, 0.5f, 1};
}

void ScenarioDatabaseEventHandler::OnStart() {
    if (listener_ == 0) listener_ = Listen(*this, database_);
}

void ScenarioDatabaseEventHandler::Rejoin() {
    Forget(database_, listener_);
    listener_ = Listen(*this, database_);
}

void ScenarioDatabaseEventHandler::OnDestroy() { Forget(database_, listener_); }

// Exactly one event fires per change, and entering wins over leaving. With LoadingAssets chosen,
// WaitingForSession to LoadingAssets raises onEnterState, LoadingAssets to Running raises
// onExitState, and None to WaitingForSession raises onEnterAnotherState.
void ScenarioDatabaseEventHandler::OnScenrioDatabaseStateChanged(State oldState, State newState) {
    const std::string& name = GetGameObject().name;
    Engine::Log::Info(name + " | OnScenrioDatabaseStateChanged : " + StateName(oldState) + "  -  " + StateName(newState));
    Engine::EventList<>* chosen = &onEnterAnotherState;
    const char* suffix = " : onEnterAnotherState";
    if (newState == stateToCheck) {
        chosen = &onEnterState;
        suffix = " : onEnterState";
    } else if (oldState == stateToCheck) {
        chosen = &onExitState;
        suffix = " : onExitState";
    }
    Engine::Log::Info(name + suffix);
    // Invoked last, so nothing here touches the component after its listeners have run.
    chosen->Invoke();
}

}  // namespace Rovanter
