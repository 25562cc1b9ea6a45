"""The names the saved-form readers print fields under."""


def full_name(d):
    """The field's full name: the /T of it and its ancestors, dot-joined."""
    parts = []
    while d is not None:
        if "/T" in d:
            parts.append(str(d.T))
        d = d.get("/Parent")
    return ".".join(reversed(parts))
