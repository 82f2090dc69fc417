# helpers for plug-in targets
