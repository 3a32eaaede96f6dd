// A test-only control channel. When the environment variable TAVELO_CONTROL_SOCKET names a socket
// path, the program listens there (a Unix-domain stream socket, owner-only) and a test in another
// process drives it with one command per line, UTF-8, each answered by one line ("ok", "error ...")
// or, for `windows`, by lines ending with "end":
//
//   click X Y          move the mouse to the screen point, press and release the left button
//   move X Y           move the mouse
//   type TEXT          keyboard text (the rest of the line)
//   key VK             press and release a virtual key (decimal)
//   screenshot PATH    write the composed screen to a PNG file
//   idle               answered with "idle" once the loop has nothing left to do
//   windows            one line per visible top-level window: "window X Y W H CX CY TEXT" (its
//                      rectangle, the screen point of its client origin, its text), then "end"
//
// Without the variable nothing listens. Input is queued as a backend's input is; the replies come
// from the user-interface thread. Only a client of the same user is served; a path where something
// already is is left alone and the channel does not start (an earlier run's socket that nobody
// listens on is taken over); answers are queued for a client and
// written as it reads them, and a client that leaves too much unread is let go, so the program never
// waits on a client.
#pragma once

namespace backend {

// Starts listening when TAVELO_CONTROL_SOCKET is set; false when it is not set or cannot be used.
bool StartControlChannelFromEnvironment();
// Starts listening on a given path (tests of the channel).
bool StartControlChannel(const char* path);
void StopControlChannel();

}  // namespace backend
