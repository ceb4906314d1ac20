# The layers of src/, bottom to top, and what each folder may include and link.
#
#   platform (with the control kit) -> media -> controls -> protocol -> connection
#   -> the game folders -> shell -> app
#
# A folder may use only the folders its line names (and itself). The game folders stand in
# one order; each may use the game folders before it, never one after it: a call the other
# way goes through a hook its owner is given. The build links by these lines, and the
# `layers` test fails on any #include that they do not allow.
set(CPQ_BASE platform media protocol connection)
set(CPQ_GAME plugin table chat claims results spectator rewards tournament dispatch)

set(CPQ_LAYER_platform "")
set(CPQ_LAYER_media platform)
set(CPQ_LAYER_controls platform media)
set(CPQ_LAYER_protocol platform)
set(CPQ_LAYER_connection platform media protocol)
set(_below ${CPQ_BASE} controls)
foreach(g IN LISTS CPQ_GAME)
  set(CPQ_LAYER_${g} ${_below})
  list(APPEND _below ${g})
endforeach()
set(CPQ_LAYER_shell ${_below})
set(CPQ_LAYER_app ${_below} shell)

# Every folder, bottom to top.
set(CPQ_FOLDERS platform media controls protocol connection ${CPQ_GAME} shell app)
