# What the user does in each dialog that controls-dialog-cases.scm opens, in the same order.
# Sourced by controls-dialog-test.sh, which defines close_window and takes open_dialog, keys,
# shot and dialog_gone from tests/shell/virtual-display.sh. On opening, the focus is on the
# notebook's first tab; Tab then visits the texture source menu, the two tiling checks, the
# context, "Use texture transfer", the two map menus and the map importance slider. A page
# switch moves the focus to the new page's first widget.

drive_dialogs() {
  open_dialog defaults
  shot defaults-options
  keys Tab ctrl+Page_Down
  shot defaults-tweaks
  keys Right Tab Tab Right Tab Tab Right
  keys alt+o
  dialog_gone

  open_dialog other-layer
  shot other-layer-options
  keys alt+o
  dialog_gone

  open_dialog stored
  shot stored-options
  keys Tab Tab Tab Tab Down Tab Tab Tab Tab Right
  keys alt+o
  dialog_gone

  open_dialog unticked
  keys Tab Tab Tab Tab Tab space
  shot unticked-options
  keys alt+o
  dialog_gone

  open_dialog cancel
  keys Tab Tab Tab Tab Down
  keys alt+c
  dialog_gone

  open_dialog close
  keys Tab Tab Tab Tab Down
  close_window
  dialog_gone

  open_dialog engine-fails
  shot engine-fails-options
  keys alt+o
  dialog_gone
}

