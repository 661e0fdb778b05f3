/*
 * Returns a fixed JSON array of one session, with one team of two participants; the view points
 * into a string literal, so it stays valid for the whole run.
 */
#include "content/builtin_sessions.h"

namespace Rovanter {

std::string_view BuiltInSessionsDocument() {
    return R"([{"internalId":{"timestamp":1523346469,"machine":9949548,"pid":16444,"increment":10021127,)"
           R"("creationTime":"2018-04-10T07:47:49Z"},"id":"1","name":"Test","courseKey":"1","teams":[{)"
           R"("id":"3f1c2a7e-8b4d-4e21-9a6f-0c5d7e9b1a24","name":"Explorers","participants":[)"
           R"({"name":"Alex Martin","email":"alex.martin@example.org"},)"
           R"({"name":"Sam Durand","email":"sam.durand@example.org"}],"numberOfParticipants":2}]}])";
}

}  // namespace Rovanter
