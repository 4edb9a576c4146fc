#pragma once

#include <QCoroTask>

#include <string>

namespace pelk {

// Where the API client gets the bearer token of each request.
class IconikTokenSource {
  public:
    virtual ~IconikTokenSource() = default;

    // A token to send now; failures throw with the message the user sees.
    virtual QCoro::Task<std::string> accessToken() = 0;
    // A token other than `rejected`, which iconik has just refused although it looked valid: a
    // refresh, unless one already replaced it.
    virtual QCoro::Task<std::string> accessTokenReplacing(std::string rejected) = 0;
};

}  // namespace pelk
