"""World 3: its ten levels in play order."""

LEVELS = []
