"""World 4: its ten levels in play order."""

LEVELS = []
