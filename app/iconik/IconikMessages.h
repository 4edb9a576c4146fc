/*
 * Holds the user-facing texts of the iconik sign-in, the token requests and the keyring access as
 * plain C string constants. Several of them are halves that bracket a detail inserted between
 * them.
 */
#pragma once

// What the iconik sign-in and transport tell the user, in one place for review.
namespace pelk::IconikMessages {

inline constexpr const char* unexpectedResponse = "Unexpected response from iconik.";

// Ends with an open parenthesis, so a detail and a closing parenthesis are expected to follow.
inline constexpr const char* portInUse =
    "Couldn’t start the local sign-in callback. Port 49183 may be in use. Close any other Pelk Link "
    "sign-in and try again. (";
inline constexpr const char* browserFailed = "Couldn’t open your browser.";
inline constexpr const char* signInTimedOut = "Sign-in timed out. Please try again.";

inline constexpr const char* signInAlreadyOpen = "Sign-in is already open in your browser.";
inline constexpr const char* randomFailed = "Couldn’t start secure sign-in. Try again.";
// Together with `tokenStatusAfter`, this surrounds the HTTP status number of a failed token
// request.
inline constexpr const char* tokenStatusBefore = "iconik sign-in failed (HTTP ";
inline constexpr const char* tokenStatusAfter =
    "). Check the application’s callback and scopes, then try again.";
inline constexpr const char* incompleteTokens = "iconik returned an incomplete sign-in response.";
inline constexpr const char* signInFirst = "Sign in to iconik first.";
inline constexpr const char* freshSignIn = "Your iconik session needs a fresh sign-in. Please reconnect.";

// Each keyring text ends in an open parenthesis and pairs with the matching `…End` constant, which
// closes it after the inserted detail.
inline constexpr const char* readFailed = "Couldn’t read iconik sign-in from the keyring (";
inline constexpr const char* readFailedEnd = ").";
inline constexpr const char* saveFailed = "Couldn’t save iconik sign-in in the keyring (";
inline constexpr const char* saveFailedEnd = "). Please sign in again.";
inline constexpr const char* deleteFailed = "Couldn’t remove iconik sign-in from the keyring (";
inline constexpr const char* deleteFailedEnd = ").";

}  // namespace pelk::IconikMessages
