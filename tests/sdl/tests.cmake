# The window tests once more on a real X display (Xvfb), where the window's bitmap is copied to
# a real X window and the GPU renderer (OpenGL in software) can be asked for; and the software
# canvas's pixel checks, which must come out the same with a display as without.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND TARGET cauldron_tests_sdl)
  # xvfb-run -a takes the first free display from 99 up, and two runs that start together may
  # both take the same one, the second losing its display when the first ends ("x11 not
  # available" half-way through): each run looks from a display of its own choosing.
  # Each test opens and closes its own window, and the server resets whenever its last client
  # leaves: a test connecting during that reset found "x11 not available" on a busy machine.
  # -noreset keeps the one server as it is for the whole run.
  add_test(NAME sdl_window_under_xvfb
    COMMAND sh -c "exec \"$0\" -a -n $((200 + $$ % 3000)) -s \"-noreset -screen 0 1280x1024x24\" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \"$1\" --gtest_filter=WindowTest.*:WindowOnTheGpu.*:PictureTest.*:TextTest.*:CaptureTest.*"
            ${XVFB_RUN} $<TARGET_FILE:cauldron_tests_sdl>)
  # Under a display AddressSanitizer finds small leaks inside libdbus and system libraries that
  # were unloaded, none of them ours: the window tests run without leak detection, the
  # headless tests keep it.
  set_tests_properties(sdl_window_under_xvfb PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0"
                       TIMEOUT 120)
endif()
